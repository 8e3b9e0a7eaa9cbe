# embed_files(<target> <symbol-prefix> <file>...)
# Turns each data file into a byte array compiled into <target>.  A file
# "dir/name.ext" becomes the symbols <prefix>_name_ext and <prefix>_name_ext_size
# Declare them where they are used as
#   extern const unsigned char <sym>[];  extern const std::size_t <sym>_size;
# (a NUL byte follows the data).
set(CONCEPT_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedFile.cmake)

function(embed_files target prefix)
  foreach(file IN LISTS ARGN)
    get_filename_component(abs ${file} ABSOLUTE)
    get_filename_component(name ${file} NAME)
    string(MAKE_C_IDENTIFIER "${prefix}_${name}" sym)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/embedded/${sym}.cpp)
    add_custom_command(
      OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -DIN=${abs} -DOUT=${out} -DSYM=${sym} -P ${CONCEPT_EMBED_SCRIPT}
      DEPENDS ${abs} ${CONCEPT_EMBED_SCRIPT}
      COMMENT "Embedding ${name}"
      VERBATIM)
    target_sources(${target} PRIVATE ${out})
  endforeach()
endfunction()

# concept_library(<name> [DEPS <lib>...] [READERS <file>... READER_DEPS <lib>...])
# The library of one subsystem folder: every .cpp file of the folder.
# READERS are the folder's files that the table writer (tools/tableimage.cpp)
# is built from as well: they form the object library <name>_readers (with
# the headers of READER_DEPS, the libraries the table writer links), whose
# objects go into the library and, where both take the same flags, into the
# table writer (tools/CMakeLists.txt), so that they are compiled once.
function(concept_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;READERS;READER_DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(ARG_READERS)
    list(TRANSFORM ARG_READERS PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    list(REMOVE_ITEM srcs ${ARG_READERS})
    add_library(${name}_readers OBJECT ${ARG_READERS})
    target_include_directories(${name}_readers PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_options(${name}_readers PRIVATE ${CONCEPT_PROGRAM_OPTIONS})
    target_link_libraries(${name}_readers PUBLIC ${ARG_READER_DEPS})
    list(APPEND srcs $<TARGET_OBJECTS:${name}_readers>)
  endif()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${CONCEPT_PROGRAM_OPTIONS})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# table_image(<target> <out.cpp> <mode> [<symbol>] <table file>)
# Writes the loaded form of a table (tools/tableimage.cpp, run in <mode>)
# as a C++ source compiled into <target>; the build stops when the table
# does not load.
function(table_image target out)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/generated/${out})
  list(GET ARGN -1 table)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/generated
    COMMAND tableimage ${ARGN} ${out}
    DEPENDS tableimage ${table}
    COMMENT "Writing the loaded form of ${table}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
