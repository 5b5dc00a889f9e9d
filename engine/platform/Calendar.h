#pragma once
// The local calendar date, with an override so tests can pick the day.
namespace engine {

struct CalendarDate {
    int year = 1970, month = 1, day = 1;
    bool operator==(const CalendarDate& o) const
    {
        return year == o.year && month == o.month && day == o.day;
    }
    bool operator!=(const CalendarDate& o) const { return !(*this == o); }
};

class Calendar {
public:
    /// Today in local time, or the override when one is set.
    static CalendarDate today();
    static void setOverride(const CalendarDate& date);
    static void clearOverride();
    static bool hasOverride();
    /// Days from a to b (negative when b is earlier).
    static int daysBetween(const CalendarDate& a, const CalendarDate& b);
};

} // namespace engine
