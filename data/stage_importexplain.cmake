# The import explanation workbooks ImportExplainSZ.xlsx and ImportExplainSH.xlsx, opened from
# the data-management page, are made from their texts in data/importexplain/ and staged in
# the installation folder.
set(LUMO_IMPORT_EXPLAIN_FILES)
foreach(market SZ SH)
  set(source ${CMAKE_CURRENT_SOURCE_DIR}/importexplain/ImportExplain${market}.txt)
  set(output ${LUMO_STAGE_DIR}/ImportExplain${market}.xlsx)
  add_custom_command(OUTPUT ${output}
    COMMAND $<TARGET_FILE:make-import-explain> ${source} ${output}
    DEPENDS make-import-explain ${source}
    COMMENT "Making ImportExplain${market}.xlsx"
    VERBATIM)
  list(APPEND LUMO_IMPORT_EXPLAIN_FILES ${output})
endforeach()
add_custom_target(lumo_stage_importexplain ALL DEPENDS ${LUMO_IMPORT_EXPLAIN_FILES})
add_dependencies(lumo_stage_data lumo_stage_importexplain)
