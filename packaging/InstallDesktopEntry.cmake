# Part of `cmake --install`: writes the desktop entry from its template once the prefix is known, with Exec naming
# the installed program by its full path. The menu then starts the game even when the prefix's bin folder is not
# on the desktop session's PATH (~/.local/bin often is not until the next login).
# Set by the install rules before this runs: CARGAME_DESKTOP_TEMPLATE, CARGAME_DESKTOP_DIR, CARGAME_BINDIR.
if(IS_ABSOLUTE "${CARGAME_BINDIR}")
    set(program "${CARGAME_BINDIR}/cargame")
else()
    set(program "${CMAKE_INSTALL_PREFIX}/${CARGAME_BINDIR}/cargame")
endif()
if(IS_ABSOLUTE "${CARGAME_DESKTOP_DIR}")
    set(folder "$ENV{DESTDIR}${CARGAME_DESKTOP_DIR}")
else()
    set(folder "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${CARGAME_DESKTOP_DIR}")
endif()

# Characters the desktop entry's Exec key would need escaped twice over (quoting, then string escapes); no prefix
# worth supporting has them.
if(program MATCHES "[\"`$\\\\%]")
    message(FATAL_ERROR "cannot name '${program}' in a desktop entry: choose a prefix without \" ` $ \\ or %")
endif()
set(CARGAME_TRY_EXEC "${program}")
if(program MATCHES "[ \t'<>~|&;*?#()]")
    set(CARGAME_EXEC "\"${program}\"")
else()
    set(CARGAME_EXEC "${program}")
endif()

get_filename_component(name "${CARGAME_DESKTOP_TEMPLATE}" NAME)
string(REGEX REPLACE "\\.in$" "" name "${name}")
set(entry "${folder}/${name}")
message(STATUS "Installing: ${entry}")
configure_file("${CARGAME_DESKTOP_TEMPLATE}" "${entry}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
