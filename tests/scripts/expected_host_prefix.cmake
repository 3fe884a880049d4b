# Included by the consumer projects: where EXPECTED_HOST_PREFIX is given,
# the host framework's packages must have been found under it.
if(EXPECTED_HOST_PREFIX)
  foreach(host CorvaneM02 CorvaneGeomM02)
    string(FIND "${${host}_DIR}" "${EXPECTED_HOST_PREFIX}/" at)
    if(NOT at EQUAL 0)
      message(FATAL_ERROR "${host} was found at '${${host}_DIR}', not under ${EXPECTED_HOST_PREFIX}")
    endif()
  endforeach()
endif()
