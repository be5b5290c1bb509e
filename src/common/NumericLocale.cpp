/*
 * Resets only the C library's number formatting to the C locale.
 */
#include "common/NumericLocale.h"

#include <clocale>

void useCNumericLocale()
{
    std::setlocale(LC_NUMERIC, "C");
}
