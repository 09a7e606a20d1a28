# The Word report templates are made from their catalogues in data/templates/ by
# make-docx-template and staged in "LumoAnalyze Files" next to the executable, from where the
# login copies them into the run's temporary folder.
set(LUMO_WORD_TEMPLATE_DIR "${LUMO_STAGE_DIR}/LumoAnalyze Files")
set(LUMO_WORD_TEMPLATE_FILES)
foreach(name exportWordTemplate exportWordTemplateAB)
  set(source ${CMAKE_CURRENT_SOURCE_DIR}/templates/${name}.txt)
  set(output "${LUMO_WORD_TEMPLATE_DIR}/${name}.docx")
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${LUMO_WORD_TEMPLATE_DIR}
    COMMAND $<TARGET_FILE:make-docx-template> ${source} ${output}
    DEPENDS make-docx-template ${source}
    COMMENT "Making ${name}.docx"
    VERBATIM)
  list(APPEND LUMO_WORD_TEMPLATE_FILES ${output})
endforeach()
add_custom_target(lumo_stage_wordtemplates ALL DEPENDS ${LUMO_WORD_TEMPLATE_FILES})
add_dependencies(lumo_stage_data lumo_stage_wordtemplates)
