// The program's windows heard as windows by a screen reader.
#include "app/kit/windowaccess.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace {

// Asked for each class of the object from the most derived one on, and maybe before Qt's own
// factory: only a class of the program's (Qt's are all named Q...) built directly on QWidget
// answers, so dialogs, menus and tooltips keep their roles.
QAccessibleInterface *windowAccessible(const QString &className, QObject *object) {
    if (!object || !object->isWidgetType() || className.startsWith(QLatin1Char('Q')))
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    const QMetaObject *type = widget->metaObject();
    if (!widget->isWindow() || className != QLatin1String(type->className()) ||
        type->superClass() != &QWidget::staticMetaObject)
        return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Window);
}

} // namespace

void InstallWindowAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(windowAccessible);
        return true;
    }();
    (void)installed;
}
