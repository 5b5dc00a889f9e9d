/*
 * Supplies the local date, or a chosen one while an override is set, and counts days between dates
 * by turning each into a day number and subtracting.
 */
#include "engine/platform/Calendar.h"

#include <ctime>

namespace engine {

namespace {
bool sHasOverride = false;
CalendarDate sOverride;

// Days since 1970-01-01 in the proleptic Gregorian calendar.
long daysFromCivil(int y, int m, int d)
{
    // January and February count as months 10 and 11 of the previous year, so a leap day comes
    // last. For 1970-01-01: y 1969, era 4, yoe 369, doy 306, doe 135080, and 584388 + 135080 -
    // 719468 = 0.
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}
} // namespace

CalendarDate Calendar::today()
{
    if (sHasOverride) return sOverride;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void Calendar::setOverride(const CalendarDate& date)
{
    sOverride = date;
    sHasOverride = true;
}

void Calendar::clearOverride()
{
    sHasOverride = false;
}

bool Calendar::hasOverride()
{
    return sHasOverride;
}

int Calendar::daysBetween(const CalendarDate& a, const CalendarDate& b)
{
    return static_cast<int>(daysFromCivil(b.year, b.month, b.day) - daysFromCivil(a.year, a.month, a.day));
}

} // namespace engine
