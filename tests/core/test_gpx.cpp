// The GPX 1.1 text of a track.
#include "core/gpx.h"

#include <gtest/gtest.h>

namespace {

TEST(Gpx, PointsCarryWhatTheReceiverGave) {
    std::deque<TrackPoint> points;
    // The time of day is in milliseconds: 33445000 is 9 h, 17 min and 25 s, and a whole second is
    // written without a fraction.
    points.push_back({47.285239, 8.565254, 499.6, 33445000, NmeaDate{2002, 12, 9}, 8, 1.01});
    // Absent values leave out their elements altogether, and the 250 ms left over appear as three
    // decimals.
    points.push_back({-33.5, -70.25, std::nullopt, 33446250, NmeaDate{2002, 12, 9}, {}, {}});
    // Without a date there is no time element, although the time of day is known. Zero satellites
    // is a value and is written, unlike an absent count. The tiny latitude must not turn into
    // exponent form, which GPX's decimal type does not allow.
    points.push_back({0.000001, 180.0, -2.5, 1000, std::nullopt, 0, {}});
    EXPECT_EQ(GpxDocument(points), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                   "<gpx version=\"1.1\" creator=\"Kestrum\" "
                                   "xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
                                   "  <trk>\n"
                                   "    <trkseg>\n"
                                   "      <trkpt lat=\"47.285239\" lon=\"8.565254\">\n"
                                   "        <ele>499.6</ele>\n"
                                   "        <time>2002-12-09T09:17:25Z</time>\n"
                                   "        <sat>8</sat>\n"
                                   "        <hdop>1.01</hdop>\n"
                                   "      </trkpt>\n"
                                   "      <trkpt lat=\"-33.5\" lon=\"-70.25\">\n"
                                   "        <time>2002-12-09T09:17:26.250Z</time>\n"
                                   "      </trkpt>\n"
                                   "      <trkpt lat=\"0.000001\" lon=\"180\">\n"
                                   "        <ele>-2.5</ele>\n"
                                   "        <sat>0</sat>\n"
                                   "      </trkpt>\n"
                                   "    </trkseg>\n"
                                   "  </trk>\n"
                                   "</gpx>\n");
}

// Times from 86400000 on are held at 23:59:59.999, so they stay on their own day and do not run
// backwards. Both 86400000 and 86400500 give that same text, while 86399500 is still an ordinary
// 23:59:59.500.
TEST(Gpx, ALeapSecondIsTheLastMillisecondOfItsDay) {
    // xsd:dateTime has no second 60, and gpsbabel reads 23:59:60 as the day's first second.
    std::deque<TrackPoint> points;
    for (int ms : {86399500, 86400000, 86400500})
        points.push_back({1, 2, {}, ms, NmeaDate{2016, 12, 31}, {}, {}});
    const std::string doc = GpxDocument(points);
    // The search text runs across three neighbouring points, so it checks their order as well as
    // their times.
    EXPECT_NE(doc.find("<time>2016-12-31T23:59:59.500Z</time>\n"
                       "      </trkpt>\n"
                       "      <trkpt lat=\"1\" lon=\"2\">\n"
                       "        <time>2016-12-31T23:59:59.999Z</time>\n"
                       "      </trkpt>\n"
                       "      <trkpt lat=\"1\" lon=\"2\">\n"
                       "        <time>2016-12-31T23:59:59.999Z</time>\n"),
              std::string::npos)
        << doc;
}

// With no points the track and its segment are still opened and closed, which keeps the document
// well formed.
TEST(Gpx, EmptyTrackIsStillADocument) {
    const std::string doc = GpxDocument({});
    EXPECT_NE(doc.find("<trkseg>\n    </trkseg>"), std::string::npos);
    EXPECT_EQ(doc.find("<trkpt"), std::string::npos);
}

} // namespace
