# Read by cpack before it makes a package (CPACK_PROJECT_CONFIG_FILE). The Debian package's
# dependencies on the libraries the program links (Qt, the C and C++ libraries, ...) are
# computed by dpkg-shlibdeps (package dpkg-dev), which CPack runs on the files that `file`
# (package file) calls ELF. Without dpkg-shlibdeps CPack would quietly make a package that
# depends only on the run-time packages named by hand, and install it on a machine that
# lacks Qt; so the package is not made at all.
if(CPACK_GENERATOR STREQUAL "DEB" AND CPACK_DEBIAN_PACKAGE_SHLIBDEPS)
    cmake_policy(SET CMP0109 NEW) # a tool must be executable to count
    set(missing "")
    foreach(tool dpkg-shlibdeps file)
        string(MAKE_C_IDENTIFIER "${tool}" id)
        find_program(ROVAN_TOOL_${id} ${tool})
        if(NOT ROVAN_TOOL_${id})
            list(APPEND missing ${tool})
        endif()
    endforeach()
    if(missing)
        list(JOIN missing " and " names)
        message(FATAL_ERROR "${names} not found: the package's dependencies cannot be "
                            "computed. Install the packages dpkg-dev and file "
                            "(bash scripts/install-deps.sh does).")
    endif()
endif()
