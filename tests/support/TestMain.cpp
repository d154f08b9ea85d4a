// Test helpers live in this library; gtest_main provides main().
