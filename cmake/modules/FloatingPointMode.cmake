# Refuses a configuration whose flags, from outside the library's own list
# file, hold a fast-math option, and checks the built library after each
# link (fp_instructions_check.cmake). What each stops: docs/threats.md.
# Included by the top-level project before any target.

# The options that give up IEEE arithmetic or link start-up code that sets
# the floating-point mode, for the GNU driver and clang's (-mpc32, -mpc64
# and -mpc80 link crtprec*.o, which sets the x87 unit's precision).
set(BUILDINGSHARED_FAST_MATH_OPTIONS
  "^(-ffast-math|-Ofast|-funsafe-math-optimizations|-ffinite-math-only|-fassociative-math|-freciprocal-math|-fno-signed-zeros|-fno-honor-nans|-fno-honor-infinities|-fapprox-func|-ffp-model=fast|-mdaz-ftz|-mpc32|-mpc64|-mpc80)$")

# The flags that reach the library's compile or link line from outside its
# own list file: the cache's (and so CXXFLAGS and LDFLAGS), those of the
# build types, and a parent project's directory options.
set(fp_flag_variables CMAKE_CXX_COMPILER_ARG1 CMAKE_CXX_FLAGS CMAKE_SHARED_LINKER_FLAGS)
get_property(fp_multi_config GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
if(fp_multi_config)
  set(fp_configs ${CMAKE_CONFIGURATION_TYPES})
else()
  set(fp_configs ${CMAKE_BUILD_TYPE})
endif()
foreach(config IN LISTS fp_configs)
  string(TOUPPER "${config}" config)
  list(APPEND fp_flag_variables CMAKE_CXX_FLAGS_${config} CMAKE_SHARED_LINKER_FLAGS_${config})
endforeach()
get_directory_property(DIRECTORY_COMPILE_OPTIONS COMPILE_OPTIONS)
get_directory_property(DIRECTORY_LINK_OPTIONS LINK_OPTIONS)
foreach(name IN LISTS fp_flag_variables ITEMS DIRECTORY_COMPILE_OPTIONS DIRECTORY_LINK_OPTIONS)
  separate_arguments(options UNIX_COMMAND "${${name}}")
  foreach(option IN LISTS options)
    if(option MATCHES "${BUILDINGSHARED_FAST_MATH_OPTIONS}")
      message(FATAL_ERROR "${name} holds ${option}: BuildingShared is built without fast-math options. "
        "Its results are fixed to the bit in IEEE double arithmetic, and a library linked with "
        "-ffast-math, -Ofast, -funsafe-math-optimizations or -mpc<n> carries start-up code (crtfastmath.o, "
        "crtprec<n>.o) that changes the floating-point mode (flush-to-zero, the x87 precision) of every "
        "process that loads it. Remove ${option} from ${name}.")
    endif()
  endforeach()
endforeach()
unset(DIRECTORY_COMPILE_OPTIONS)
unset(DIRECTORY_LINK_OPTIONS)

# buildingshared_check_fp_instructions(<target>): the check of the built
# library after each link, with the toolchain's objdump.
function(buildingshared_check_fp_instructions target)
  if(NOT CMAKE_OBJDUMP)
    message(STATUS "No objdump: the built ${target} is not checked for fused multiply-adds")
    return()
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DLIBRARY=$<TARGET_FILE:${target}> -DOBJDUMP=${CMAKE_OBJDUMP}
            -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/fp_instructions_check.cmake
    COMMENT "Checking ${target} for fused multiply-adds and floating-point control writes" VERBATIM)
endfunction()
