# Fails unless the built library holds no fused multiply-add and no write of
# the floating-point control register, read from its disassembly (objdump -d)
# with the mnemonics of the instruction set that objdump's "file format"
# names. What each stops: docs/threats.md.
#   cmake -DLIBRARY=<library> [-DOBJDUMP=<objdump>] -P fp_instructions_check.cmake
cmake_policy(VERSION 3.25)
if(NOT OBJDUMP)
  set(OBJDUMP objdump)
endif()

execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn "${LIBRARY}"
  OUTPUT_VARIABLE listing RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -d failed on ${LIBRARY}: ${errors}")
endif()
if(NOT listing MATCHES "file format ([^\n]+)")
  message(FATAL_ERROR "${OBJDUMP} -d named no file format for ${LIBRARY}:\n${listing}")
endif()
set(format "${CMAKE_MATCH_1}")

# Per instruction set: fused multiply-adds (scalar and vector), then the
# writes of the floating-point control register.
if(format MATCHES "x86-64|i386")
  set(fused "v?f(n?m(add|sub)|maddsub|msubadd)[0-9]*[ps][sdh]")
  # Not fldcw (docs/threats.md, "Options the configure step cannot see").
  set(control "v?ldmxcsr")
elseif(format MATCHES "aarch64")
  set(fused "fn?m(add|sub)|fml[as]")
  set(control "msr[ \t]+fpcr")
elseif(format MATCHES "arm")
  set(fused "vfn?m[as][.a-z0-9]*")
  set(control "(vmsr|fmxr)[ \t]+fpscr")
elseif(format MATCHES "powerpc")
  set(fused "(f|xs|xv)n?m(add|sub)[a-z.]*")
  set(control "mtfs(f|fi|b0|b1)[.]?")
elseif(format MATCHES "s390")
  set(fused "m[as][de]b?r?|[vw]fn?m[as]([sdx]b)?")
  set(control "sfpc|lfpc|sfasr|lfas|srnmb?|srnmt")
elseif(format MATCHES "riscv")
  set(fused "fn?m(add|sub)[.][sdhq]")
  set(control "fscsr|fsrmi?")
else()
  message(FATAL_ERROR "no list of fused multiply-adds and floating-point control writes for "
    "${LIBRARY} (${format}): add its instruction set to ${CMAKE_CURRENT_LIST_FILE}")
endif()

# objdump's instruction lines: "  <address>:<tab><mnemonic> <operands>", with
# spaces before the tab in llvm-objdump's.
if(NOT listing MATCHES "\n *[0-9a-f]+:[ \t]+[a-z]")
  message(FATAL_ERROR "${OBJDUMP} -d shows no instructions in ${LIBRARY}:\n${listing}")
endif()
foreach(kind fused control)
  string(REGEX MATCHALL "\n *[0-9a-f]+:[ \t]+(${${kind}})[ \t\n,][^\n]*" hits "${listing}\n")
  set(${kind}_hits "")
  foreach(hit IN LISTS hits)
    string(STRIP "${hit}" hit)
    string(APPEND ${kind}_hits "\n  ${hit}")
  endforeach()
endforeach()
if(fused_hits)
  message(SEND_ERROR "${LIBRARY} holds fused multiply-adds, which round once where the library's "
    "steps round twice: a flag after the project's -ffp-contract=off turned contraction back on "
    "(a compiler wrapper's -ffp-contract=fast, for instance). Build without it.${fused_hits}")
endif()
if(control_hits)
  message(SEND_ERROR "${LIBRARY} writes the floating-point control register, which changes the "
    "floating-point mode of every process that loads it: fast-math start-up code (crtfastmath.o, "
    "linked for -ffast-math, -Ofast or -funsafe-math-optimizations) is in it. Build without those "
    "options.${control_hits}")
endif()
if(fused_hits OR control_hits)
  message(FATAL_ERROR "${LIBRARY} is refused (${format})")
endif()
message(STATUS "${LIBRARY} (${format}): no fused multiply-add, no floating-point control write")
