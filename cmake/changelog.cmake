# The release's version and date, written once, in the newest entry of
# debian/changelog, and read here with CMake alone: a build needs no Debian
# tools. Sets pair_sum_version, and pair_sum_release_epoch, the entry's date
# in seconds since 1970-01-01 UTC, as SOURCE_DATE_EPOCH takes it.
set(pair_sum_changelog ${CMAKE_CURRENT_LIST_DIR}/../debian/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${pair_sum_changelog})
file(STRINGS ${pair_sum_changelog} pair_sum_release LIMIT_COUNT 1)
if(NOT pair_sum_release MATCHES "^pair-sum \\(([0-9]+\\.[0-9]+\\.[0-9]+)\\) ")
    message(FATAL_ERROR "debian/changelog does not begin with a release of pair-sum")
endif()
set(pair_sum_version ${CMAKE_MATCH_1})

# The entry's trailer, dated as RFC 5322 dates are: Fri, 11 Dec 2026
# 10:00:00 +0000.
file(STRINGS ${pair_sum_changelog} pair_sum_release REGEX "^ -- " LIMIT_COUNT 1)
if(NOT pair_sum_release MATCHES "  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ([0-9]+):([0-9]+):([0-9]+) ([-+])([0-9][0-9])([0-9][0-9])$")
    message(FATAL_ERROR "The newest entry of debian/changelog has no date: ${pair_sum_release}")
endif()
set(pair_sum_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND pair_sum_months ${CMAKE_MATCH_2} pair_sum_month)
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
