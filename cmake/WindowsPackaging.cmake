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
  find_program(kt_render_svg kt40512-render-svg PATHS ${KT_HOST_TOOLS} NO_DEFAULT_PATH NO_CACHE
               REQUIRED)
else()
  set(kt_render_svg kt40512-render-svg)
endif()

set(kt_pictures ${CMAKE_BINARY_DIR}/pictures)
set(kt_icon_svg ${PROJECT_SOURCE_DIR}/src/widgets/icons/kt40512.svg)
set(KT_ICON_FILE ${kt_pictures}/kt40512.ico)
set(kt_draw_sizes "")
set(kt_icon_pngs "")
foreach(side IN ITEMS 16 20 24 32 40 48 64 256)
  list(APPEND kt_draw_sizes COMMAND ${kt_render_svg} ${kt_pictures}/icon-${side}.png ${side}x${side} ${kt_icon_svg})
  list(APPEND kt_icon_pngs ${kt_pictures}/icon-${side}.png)
endforeach()
# The 256-pixel picture is stored as PNG inside the .ico, as Windows expects of that size.
list(REMOVE_ITEM kt_icon_pngs ${kt_pictures}/icon-256.png)
add_custom_command(
  OUTPUT ${KT_ICON_FILE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${kt_pictures}
  ${kt_draw_sizes}
  COMMAND ${KT_ICOTOOL} --create --output=${KT_ICON_FILE} ${kt_icon_pngs} --raw=${kt_pictures}/icon-256.png
  DEPENDS ${kt_icon_svg} ${kt_render_svg}
  COMMENT "Drawing the application icon"
  VERBATIM)

# The installer's welcome and finish pages show the icon on a picture of their own.
set(kt_wizard_svg ${PROJECT_SOURCE_DIR}/installer/side-picture.svg)
set(KT_WIZARD_BITMAP ${kt_pictures}/side-picture.bmp)
add_custom_command(
  OUTPUT ${KT_WIZARD_BITMAP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${kt_pictures}
  COMMAND ${kt_render_svg} ${KT_WIZARD_BITMAP} 164x314 ${kt_wizard_svg} ${kt_icon_svg}@26,40,112,112
  DEPENDS ${kt_wizard_svg} ${kt_icon_svg} ${kt_render_svg}
  COMMENT "Drawing the installer's side picture"
  VERBATIM)
add_custom_target(kt40512_icon ALL DEPENDS ${KT_ICON_FILE} ${KT_WIZARD_BITMAP})

# The installer's script reads the product's identity from here (scripts/package-windows).
configure_file(${PROJECT_SOURCE_DIR}/installer/identity.nsh.in
               ${CMAKE_BINARY_DIR}/installer/identity.nsh @ONLY)
