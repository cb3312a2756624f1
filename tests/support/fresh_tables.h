// A fixture that starts and leaves every test with empty tables and no limit
// on record memory.
#ifndef QUIRALEN_TESTS_SUPPORT_FRESH_TABLES_H_
#define QUIRALEN_TESTS_SUPPORT_FRESH_TABLES_H_

#include <gtest/gtest.h>

#include "data/name_table.h"
#include "data/tables.h"

/// Empties the tables and the name table, as start-up does.
inline void ResetTournament() {
  ResetTables();
  nameTable.Reset();
}

class FreshTablesTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetTournament();
    SetRecordMemoryLimit(0);
  }
  void TearDown() override {
    SetRecordMemoryLimit(0);
    ResetTournament();
  }
};

#endif  // QUIRALEN_TESTS_SUPPORT_FRESH_TABLES_H_
