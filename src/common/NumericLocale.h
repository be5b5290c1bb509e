#pragma once

// Creating a QApplication applies the user's locale to the C library, so under a German or
// Italian locale strtod, printf and pugixml's number conversions would read and write ","
// where the files need ".". Call right after the application object is created.
void useCNumericLocale();
