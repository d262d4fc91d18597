# The build refuses an emulator-only row with a driver row's code: the
# command names compile as they stand, and stop with the row named once a
# row for 22h (XReport's code) is added to a copy of the emulator's rows.
#   cmake -DCXX=... -DSRC=<repo> -DWORK=<dir> -P ShadowRowCheck.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${SRC}/emulator/src/CommandNames.h ${SRC}/emulator/src/kktemu_commands.h DESTINATION ${WORK})
file(WRITE ${WORK}/use.cpp "#include \"CommandNames.h\"\nint main() { return 0; }\n")

function(compile result output)
  execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only -I${WORK} -I${SRC}/driver/include ${WORK}/use.cpp
                  RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
  set(${result} ${rc} PARENT_SCOPE)
  set(${output} "${err}" PARENT_SCOPE)
endfunction()

compile(rc err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the command names do not compile as they stand:\n${err}")
endif()

file(READ ${WORK}/kktemu_commands.h rows)
string(REPLACE "#undef KKT_EMU_COMMAND" "KKT_EMU_COMMAND(Shadow, 0x22, ())\n#undef KKT_EMU_COMMAND" rows "${rows}")
file(WRITE ${WORK}/kktemu_commands.h "${rows}")
compile(rc err)
if(rc EQUAL 0)
  message(FATAL_ERROR "an emulator row with the code of XReport compiled")
endif()
if(NOT err MATCHES "the emulator's row Shadow shadows a driver row")
  message(FATAL_ERROR "the build stopped, but not at the row check:\n${err}")
endif()
