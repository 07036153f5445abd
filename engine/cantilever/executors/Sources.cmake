# The check executors of one combination run: overturning, sliding, displacement and global
# stability, with the frame the section-based checks share.
list(APPEND FENNIC_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/CheckExecutors.cpp
)
