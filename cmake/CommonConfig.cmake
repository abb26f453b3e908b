# One INTERFACE target carries the language standard, warnings and Qt hygiene defines;
# every library, executable and test of the project links it.
add_library(tarvel_common INTERFACE)
target_compile_features(tarvel_common INTERFACE cxx_std_20)
target_compile_options(tarvel_common INTERFACE -Wall -Wextra -Woverloaded-virtual)
target_compile_definitions(tarvel_common INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_USE_QSTRINGBUILDER
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_NO_URL_CAST_FROM_STRING
  QT_DISABLE_DEPRECATED_BEFORE=0x060400
  # The program's version as the update check compares it (a whole number, the major part of
  # project(VERSION)); the packages carry the full version.
  TARVEL_CLIENT_VERSION=${PROJECT_VERSION_MAJOR})
