// The settings guard on Windows: the store is a registry key, so no file can stand in its place.
#include "app/kit/settingsguard.h"

bool SettingsFileWritable() {
    return true;
}
