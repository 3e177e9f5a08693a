# Run by CPack before it packs: sets SOURCE_DATE_EPOCH, which dates every file in the package,
# unless the caller set it. The date is the last commit's, or in a source tree without git the
# newest entry's of debian/changelog, so two builds of one source give the same bytes.
# Reads NUBERAPO_SOURCE_DIR.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  return()
endif()

find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${NUBERAPO_SOURCE_DIR} log -1 --format=%ct
                  OUTPUT_VARIABLE commit_date OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
  if(NOT failed AND commit_date MATCHES "^[0-9]+$")
    set(ENV{SOURCE_DATE_EPOCH} ${commit_date})
    return()
  endif()
endif()

# The trailer line: " -- Name <mail>  Fri, 18 Dec 2026 00:00:00 +0000".
file(STRINGS ${NUBERAPO_SOURCE_DIR}/debian/changelog trailer REGEX "^ -- " LIMIT_COUNT 1)
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
if(NOT trailer MATCHES ", ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ([0-9]+):([0-9]+):([0-9]+) ([+-])([0-9][0-9])([0-9][0-9])$")
  message(FATAL_ERROR "debian/changelog has no dated trailer line to take the packages' date from")
endif()
set(day ${CMAKE_MATCH_1})
list(FIND months ${CMAKE_MATCH_2} month)
set(year ${CMAKE_MATCH_3})
math(EXPR clock "${CMAKE_MATCH_4} * 3600 + ${CMAKE_MATCH_5} * 60 + ${CMAKE_MATCH_6}")
math(EXPR offset "${CMAKE_MATCH_7}(${CMAKE_MATCH_8} * 3600 + ${CMAKE_MATCH_9} * 60)")
if(month LESS 0)
  message(FATAL_ERROR "debian/changelog: ${trailer}: not a month name")
endif()
# Days since 1970-01-01 of a civil date (Howard Hinnant's days_from_civil), March-based years.
math(EXPR month "${month} + 1")
if(month LESS_EQUAL 2)
  math(EXPR year "${year} - 1")
  math(EXPR month "${month} + 9")
else()
  math(EXPR month "${month} - 3")
endif()
math(EXPR era "${year} / 400")
math(EXPR year_of_era "${year} - ${era} * 400")
math(EXPR day_of_year "(153 * ${month} + 2) / 5 + ${day} - 1")
math(EXPR day_of_era "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
math(EXPR epoch "${days} * 86400 + ${clock} - ${offset}")
set(ENV{SOURCE_DATE_EPOCH} ${epoch})
