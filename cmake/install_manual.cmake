# tabuvex_install_manual(page): fills the version into a manual page, compresses it as
# Debian's policy asks (gzip -9, no name or time stamp inside, so every build gives the same
# bytes) and installs it in its section's folder, taken from the page's file name.
find_program(TABUVEX_GZIP gzip REQUIRED)

function(tabuvex_install_manual page)
  get_filename_component(name ${page} NAME)
  string(REGEX REPLACE "^.*\\.([0-9])$" "\\1" section ${name})
  set(filled ${CMAKE_CURRENT_BINARY_DIR}/man/${name})
  configure_file(${page} ${filled} @ONLY)
  add_custom_command(
    OUTPUT ${filled}.gz
    COMMAND ${TABUVEX_GZIP} -9nkf ${filled}
    DEPENDS ${filled}
    COMMENT "Compressing the manual page ${name}")
  add_custom_target(manual_${name} ALL DEPENDS ${filled}.gz)
  install(FILES ${filled}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endfunction()
