# The release's version and date, written once, in the newest entry of
# debian/changelog, and read here with CMake alone: a build needs no Debian
# tools. Sets pair_sum_version, and pair_sum_release_epoch, the entry's date
# in seconds since 1970-01-01 UTC, as SOURCE_DATE_EPOCH takes it: the date
# that dpkg-parsechangelog gives, or none, and configure stops.
set(pair_sum_changelog ${CMAKE_CURRENT_LIST_DIR}/../debian/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${pair_sum_changelog})
# Read whole, as bytes: file(STRINGS) would cut a line at the first byte
# that is not ASCII, as in a maintainer's name.
file(READ ${pair_sum_changelog} pair_sum_release)
# The heading as dpkg reads it: the version, one or more distributions, and
# a ";" before the urgency. dpkg reads no entry at all from another.
if(NOT pair_sum_release MATCHES "^pair-sum \\(([0-9]+\\.[0-9]+\\.[0-9]+)\\)([ \t]+[-+.0-9A-Za-z]+)+;")
    message(FATAL_ERROR "debian/changelog:1: the file does not begin with a heading that dpkg reads "
        "of a release of pair-sum, such as \"pair-sum (1.2.1) unstable; urgency=medium\"")
endif()
set(pair_sum_version ${CMAKE_MATCH_1})

# The newest entry runs from its heading to the next line that is not
# indented: the next entry's heading. Its one trailer, the line that
# begins " --", dates it. dpkg reads no date for an entry without one, as
# one opened by hand, and of two it takes the first or the last, depending
# on what stands between them: neither is guessed here.
string(REGEX MATCH "^[^\n]*(\n([ \t][^\n]*)?)*" pair_sum_release "${pair_sum_release}")
string(FIND "${pair_sum_release}" "\n --" pair_sum_trailer)
string(FIND "${pair_sum_release}" "\n --" pair_sum_last_trailer REVERSE)
if(pair_sum_trailer LESS 0)
    message(FATAL_ERROR "debian/changelog:1: the newest entry, ${pair_sum_version}, has no trailer "
        "line (\" -- \", its maintainer and its date) before the next entry: dpkg reads no date for it")
endif()
string(SUBSTRING "${pair_sum_release}" 0 ${pair_sum_last_trailer} pair_sum_line)
string(REGEX MATCHALL "\n" pair_sum_line "${pair_sum_line}")
list(LENGTH pair_sum_line pair_sum_line)
math(EXPR pair_sum_line "${pair_sum_line} + 2")
if(NOT pair_sum_last_trailer EQUAL pair_sum_trailer)
    message(FATAL_ERROR "debian/changelog:${pair_sum_line}: the newest entry has a second trailer "
        "line: keep one")
endif()
math(EXPR pair_sum_trailer "${pair_sum_trailer} + 1")
string(SUBSTRING "${pair_sum_release}" ${pair_sum_trailer} -1 pair_sum_release)
string(REGEX MATCH "^[^\n]*" pair_sum_release "${pair_sum_release}")

# The trailer's date as dpkg reads it: "Sun, 13 Dec 2026 12:42:16 +0000",
# where the week day is optional and not checked, the month's case is free,
# the day runs from 1 to 31 (a day past the month's end is one in the next
# month; dpkg takes day 0 for the month before's last, but January's for
# the 1st), the year from 1900, and the zone's hours and minutes are any
# two digits each.
string(REGEX REPLACE "^ -- .* <.*>  ?([A-Za-z0-9_]+,[ \t]*)?" "" pair_sum_date "${pair_sum_release}")
set(pair_sum_months jan feb mar apr may jun jul aug sep oct nov dec)
set(pair_sum_month -1)
if(pair_sum_date MATCHES "^([0-9][0-9]?)[ \t]+([A-Za-z]+)[ \t]+([0-9][0-9][0-9][0-9])[ \t]+([0-9][0-9]?):([0-9][0-9]):([0-9][0-9])[ \t]+([-+])([0-9][0-9])([0-9][0-9])[ \t]*$")
    string(TOLOWER ${CMAKE_MATCH_2} pair_sum_month)
    list(FIND pair_sum_months ${pair_sum_month} pair_sum_month)
endif()
if(pair_sum_month LESS 0 OR CMAKE_MATCH_1 EQUAL 0 OR CMAKE_MATCH_1 GREATER 31 OR CMAKE_MATCH_3 LESS 1900
        OR CMAKE_MATCH_4 GREATER 23 OR CMAKE_MATCH_5 GREATER 59 OR CMAKE_MATCH_6 GREATER 59)
    message(FATAL_ERROR "debian/changelog:${pair_sum_line}: the newest entry has no date that "
        "dpkg reads, with a day from 1 to 31, such as \"Sun, 13 Dec 2026 12:42:16 +0000\":\n${pair_sum_release}")
endif()
# Days since 1970-01-01 of the Gregorian date, counted in years that
# begin on 1 March, so that the leap day ends a year.
set(pair_sum_year ${CMAKE_MATCH_3})
if(pair_sum_month LESS 2)
    math(EXPR pair_sum_year "${pair_sum_year} - 1")
endif()
math(EXPR pair_sum_release_epoch "(${CMAKE_MATCH_1} - 719469
    + (153 * ((${pair_sum_month} + 10) % 12) + 2) / 5
    + 365 * ${pair_sum_year} + ${pair_sum_year} / 4 - ${pair_sum_year} / 100 + ${pair_sum_year} / 400)
    * 86400 + ${CMAKE_MATCH_4} * 3600 + ${CMAKE_MATCH_5} * 60 + ${CMAKE_MATCH_6}
    ${CMAKE_MATCH_7} -(${CMAKE_MATCH_8} * 3600 + ${CMAKE_MATCH_9} * 60)")
