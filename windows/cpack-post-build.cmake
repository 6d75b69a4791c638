# What CPack runs after it made the ZIP: the ZIP made again, the same bit
# for bit wherever and by whomever it is packed, from the files CPack
# staged.

find_program(PAIR_SUM_PERL perl)
if(NOT PAIR_SUM_PERL)
    message(FATAL_ERROR "The ZIP's entries are made the same for every packer with perl: install it")
endif()
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    # A package without the program is a failure, however it came about.
    execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${package}
        OUTPUT_VARIABLE entries COMMAND_ERROR_IS_FATAL ANY)
    if(NOT entries MATCHES "/pair-sum\\.exe\n")
        file(REMOVE ${package})
        message(FATAL_ERROR "${package} holds no pair-sum.exe")
    endif()
    # CPack adds the files in the order the file system lists them: they go
    # in again by name, dated SOURCE_DATE_EPOCH by the ZIP writer.
    string(STRIP "${entries}" entries)
    string(REPLACE "\n" ";" entries "${entries}")
    list(SORT entries)
    execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${package} --format=zip -- ${entries}
        WORKING_DIRECTORY ${CPACK_TEMPORARY_DIRECTORY}/..
        COMMAND_ERROR_IS_FATAL ANY)
    # The writer stores the packer's uid and gid in each entry's Info-ZIP
    # Unix extra field, "ux": they become root's, 0.
    execute_process(COMMAND ${PAIR_SUM_PERL} -0777 -pe "BEGIN { binmode STDIN; binmode STDOUT }"
            -e [[s/(ux\x0b\x00\x01\x04)....\x04..../$1\0\0\0\0\x04\0\0\0\0/gs]]
        INPUT_FILE ${package} OUTPUT_FILE ${package}.owned
        COMMAND_ERROR_IS_FATAL ANY)
    file(RENAME ${package}.owned ${package})
endforeach()

if(CPACK_PAIR_SUM_PRIVATE_DIRECTORY)
    file(REMOVE_RECURSE ${CPACK_PAIR_SUM_PRIVATE_DIRECTORY})
endif()
