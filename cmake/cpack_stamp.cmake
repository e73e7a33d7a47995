# Read by cpack as it packages (CPACK_PROJECT_CONFIG_FILE). The strip of a Windows program
# writes the time into its header, as the linker would: the time of SOURCE_DATE_EPOCH where a
# reproducible build sets it, zero otherwise, so that two zips of one commit hold the same
# programs.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} 0)
endif()
