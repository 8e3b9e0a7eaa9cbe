# cmake -DMSG=text -P Fail.cmake: prints the text and fails (a test that
# stands for tests that could not be built).
message(FATAL_ERROR "${MSG}")
