target_sources(nimb_bench PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BenchScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ObjectModelBench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SceneBench.cpp
)
