# The Windows programs carry the application's icon, drawn at build time from its vector picture
# into a multi-size .ico, and a version resource, so that Explorer shows both in a file's
# properties and in the list of installed apps; the installer takes the same identity.

# kt_windows_resources(TARGET DESCRIPTION): the icon and the version resource of one program
# (nothing on other systems).
function(kt_windows_resources target description)
  if(NOT WIN32)
    return()
  endif()
  set(KT_FILE_DESCRIPTION "${description}")
  set(KT_ORIGINAL_FILENAME "${target}.exe")
  set(KT_INTERNAL_NAME "${target}")
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows-resources.rc.in ${rc} @ONLY)
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${KT_ICON_FILE})
  target_sources(${target} PRIVATE ${rc})
  add_dependencies(${target} kt40512_icon)
endfunction()

if(NOT WIN32)
  return()
endif()

find_program(KT_ICOTOOL icotool REQUIRED)
if(CMAKE_CROSSCOMPILING)
  find_program(kt_icon_export kt40512-icon-export PATHS ${KT_HOST_TOOLS} NO_DEFAULT_PATH REQUIRED)
else()
  set(kt_icon_export kt40512-icon-export)
endif()

set(KT_ICON_SVG ${PROJECT_SOURCE_DIR}/src/widgets/icons/kt40512.svg)
set(KT_ICON_FILE ${CMAKE_BINARY_DIR}/icon/kt40512.ico)
set(kt_icon_dir ${CMAKE_BINARY_DIR}/icon)
set(kt_icon_pngs "")
foreach(side IN ITEMS 16 20 24 32 40 48 64)
  list(APPEND kt_icon_pngs ${kt_icon_dir}/icon-${side}.png)
endforeach()
# The 256-pixel picture is stored as PNG inside the .ico, as Windows expects of that size.
add_custom_command(
  OUTPUT ${KT_ICON_FILE}
  COMMAND ${kt_icon_export} ${KT_ICON_SVG} ${kt_icon_dir}
  COMMAND ${KT_ICOTOOL} --create --output=${KT_ICON_FILE} ${kt_icon_pngs}
          --raw=${kt_icon_dir}/icon-256.png
  DEPENDS ${KT_ICON_SVG} ${kt_icon_export}
  COMMENT "Drawing the application icon"
  VERBATIM)
add_custom_target(kt40512_icon DEPENDS ${KT_ICON_FILE})

# The installer's script reads the product's identity from here (scripts/package-windows).
configure_file(${PROJECT_SOURCE_DIR}/installer/identity.nsh.in
               ${CMAKE_BINARY_DIR}/installer/identity.nsh @ONLY)
