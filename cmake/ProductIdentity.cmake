# The version lives in one place, SW_Version of the product identity; the build, the Windows
# version resources and the installer take it from there.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../src/common/ProductIdentity.h kt_version_line
     REGEX "SW_Version = QStringLiteral")
if(NOT kt_version_line MATCHES "\"([0-9]+)\\.([0-9]+)\"")
  message(FATAL_ERROR "No SW_Version of the form \"major.minor\" in src/common/ProductIdentity.h")
endif()
set(KT_VERSION "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}")
# "1.004" is version 1.4 to Windows, whose version numbers are integers.
math(EXPR KT_VERSION_MAJOR "${CMAKE_MATCH_1}")
math(EXPR KT_VERSION_MINOR "${CMAKE_MATCH_2}")

# How the Windows programs and the installer name the product and its maker.
set(KT_PRODUCT_NAME "Configurator KT40512")
set(KT_PUBLISHER "Velmar")
set(KT_COPYRIGHT "Copyright (C) 2026 Velmar")
