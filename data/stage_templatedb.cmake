# The template database dat/bak/LumoHolderAnalyzeTools.db is generated from the schema and
# reference-data scripts; it is rebuilt whenever one of them changes.
set(LUMO_SCHEMA_DIR ${CMAKE_SOURCE_DIR}/src/DBSrc/schema)
set(LUMO_SCHEMA_SCRIPTS
  ${LUMO_SCHEMA_DIR}/schema.sql
  ${LUMO_SCHEMA_DIR}/indexes.sql
  ${LUMO_SCHEMA_DIR}/reference_holdertype.sql
  ${LUMO_SCHEMA_DIR}/reference_commoncode.sql
  ${LUMO_SCHEMA_DIR}/reference_region.sql)
set(LUMO_TEMPLATE_DB ${LUMO_STAGE_DIR}/dat/bak/LumoHolderAnalyzeTools.db)
add_custom_command(OUTPUT ${LUMO_TEMPLATE_DB}
  COMMAND $<TARGET_FILE:lumo_make_template_db> ${LUMO_TEMPLATE_DB} ${LUMO_SCHEMA_SCRIPTS}
  DEPENDS lumo_make_template_db ${LUMO_SCHEMA_SCRIPTS}
  COMMENT "Generating the template database"
  VERBATIM)
add_custom_target(lumo_stage_templatedb ALL DEPENDS ${LUMO_TEMPLATE_DB})
add_dependencies(lumo_stage_data lumo_stage_templatedb)
