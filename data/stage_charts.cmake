# Chart pages: the seven HTML pages with their scripts, staged into "LumoAnalyze Files" next
# to the executable (the login copies them into the user's data folder of the same name).
# Every page is page.html.in with the shared common.js and its own <page>.js written into
# it, so that a page needs no file besides the chart library. The chart library comes from
# npm (package-lock.json) and is copied from node_modules.

set(LUMO_CHART_SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/charts)
set(LUMO_CHART_STAGE_DIR "${LUMO_STAGE_DIR}/LumoAnalyze Files")
set(LUMO_CHART_PAGES pie line map force tree productPop holdingLinePop)
set(LUMO_CHART_LIBRARY_FILES
  ${CMAKE_SOURCE_DIR}/node_modules/echarts/dist/echarts.min.js
  ${CMAKE_SOURCE_DIR}/node_modules/echarts/dist/echarts.js
  ${CMAKE_SOURCE_DIR}/node_modules/echarts/map/js/china.js)

foreach(lib ${LUMO_CHART_LIBRARY_FILES})
  if(NOT EXISTS ${lib})
    message(FATAL_ERROR "The chart library is missing (${lib}). "
      "Run scripts/install-deps.sh (it installs the npm packages of package-lock.json) and configure again.")
  endif()
endforeach()

# Page titles, and the scripts a page loads besides echarts.min.js.
set(LUMO_CHART_TITLE_pie "持股比例")
set(LUMO_CHART_TITLE_line "趋势图")
set(LUMO_CHART_TITLE_map "股东分布图")
set(LUMO_CHART_TITLE_force "股东关联关系")
set(LUMO_CHART_TITLE_tree "公司族谱关系")
set(LUMO_CHART_TITLE_productPop "净值走势")
set(LUMO_CHART_TITLE_holdingLinePop "持本公司股份变化")
set(LUMO_CHART_LIBRARIES_map "<script src=\"china.js\"></script>\n")

file(READ ${LUMO_CHART_SOURCE_DIR}/common.js LUMO_CHART_COMMON_JS)
set(LUMO_CHART_FILES)
foreach(page ${LUMO_CHART_PAGES})
  set(LUMO_CHART_TITLE ${LUMO_CHART_TITLE_${page}})
  set(LUMO_CHART_LIBRARIES "${LUMO_CHART_LIBRARIES_${page}}")
  file(READ ${LUMO_CHART_SOURCE_DIR}/${page}.js LUMO_CHART_PAGE_JS)
  configure_file(${LUMO_CHART_SOURCE_DIR}/page.html.in ${CMAKE_BINARY_DIR}/charts/${page}.html @ONLY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${LUMO_CHART_SOURCE_DIR}/${page}.js)
  list(APPEND LUMO_CHART_FILES ${CMAKE_BINARY_DIR}/charts/${page}.html)
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${LUMO_CHART_SOURCE_DIR}/common.js)
list(APPEND LUMO_CHART_FILES
  ${LUMO_CHART_SOURCE_DIR}/json2.js
  ${LUMO_CHART_SOURCE_DIR}/echarts-2.x.js
  ${LUMO_CHART_LIBRARY_FILES})

add_custom_target(lumo_stage_charts
  COMMAND ${CMAKE_COMMAND} -E make_directory ${LUMO_CHART_STAGE_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${LUMO_CHART_FILES} ${LUMO_CHART_STAGE_DIR}
  COMMENT "Staging chart pages"
  VERBATIM)
add_dependencies(lumo_stage_data lumo_stage_charts)
