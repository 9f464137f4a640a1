/*
 * Defines the global connection settings, whose texts all start empty.
 */
#include "decoding/connection_settings.h"

ConnectionSettingSet ConnectionSettings;
