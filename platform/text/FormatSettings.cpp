/*
 * Sets number separators apart from the Brazilian defaults, and holds the one process-wide
 * instance.
 */
#include "platform/text/FormatSettings.h"

TFormatSettings TFormatSettings::Invariant() {
    TFormatSettings settings;
    settings.DecimalSeparator = '.';
    settings.ThousandSeparator = ',';
    return settings;
}

TFormatSettings& FormatSettings() {
    static TFormatSettings settings;
    return settings;
}
