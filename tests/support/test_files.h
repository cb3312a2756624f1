// The files that tests read as they are in the tree: the examples in
// examples/ and the fixtures in tests/fixtures/. A file that cannot be read
// fails the test that asks for it.
#ifndef QUIRALEN_TESTS_SUPPORT_TEST_FILES_H_
#define QUIRALEN_TESTS_SUPPORT_TEST_FILES_H_

#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

/// The bytes of a file; a test failure and "" when it cannot be read.
inline std::string ReadTreeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "cannot read " << path;
    return std::string();
  }
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// A file of examples/: "BEISPIEL.DAT", "SAISON.LST", ...
inline std::string ReadExample(const std::string& name) {
  return ReadTreeFile(std::string(QUIRALEN_EXAMPLES) + "/" + name);
}

/// A file of tests/fixtures/: "reader/empty.DAT", ...
inline std::string ReadFixture(const std::string& path) {
  return ReadTreeFile(std::string(QUIRALEN_FIXTURES) + "/" + path);
}

#endif  // QUIRALEN_TESTS_SUPPORT_TEST_FILES_H_
