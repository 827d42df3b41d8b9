// The status tables of the public header, which the tool and the tests read statuses by.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "QORDumpConfigStatus.h"
#include "tests/common/unwritten.h"

namespace {

// Each entry is what its value finds, values and names are unique, and a value the check never
// writes finds nothing.
template <int N>
void ExpectEachValueFindsItsEntry(const char* table, const QORStatusInfo (&statuses)[N]) {
  SCOPED_TRACE(table);
  std::set<int> values;
  std::set<std::string> names;
  for (const QORStatusInfo& status : statuses) {
    EXPECT_EQ(QORFindStatus(statuses, status.Value), &status) << status.Name;
    EXPECT_TRUE(values.insert(status.Value).second) << status.Value;
    EXPECT_TRUE(names.insert(status.Name).second) << status.Name;
    EXPECT_STRNE(status.Meaning, "") << status.Name;
  }
  EXPECT_EQ(QORFindStatus(statuses, kUnwritten), nullptr);
}

TEST(StatusTables, EachValueFindsItsEntry) {
  ExpectEachValueFindsItsEntry("memory", QORMemoryCheck::Statuses);
  ExpectEachValueFindsItsEntry("processor", QORProcessorCheck::Statuses);
  ExpectEachValueFindsItsEntry("OpenGL", QOROpenGLCheck::Statuses);
  ExpectEachValueFindsItsEntry("DLL check", QORDLLCheck::Statuses);
  ExpectEachValueFindsItsEntry("network registry", QORNetworkCheck::RegistryStatuses);
  ExpectEachValueFindsItsEntry("NetBIOS", QORNetworkCheck::NetbiosStatuses);
}

TEST(StatusTables, EachNetworkPathHasItsOwnMeanings) {
  EXPECT_STREQ(QORFindStatus(QORNetworkCheck::RegistryStatuses, 1)->Name, "AddressRead");
  EXPECT_STREQ(QORFindStatus(QORNetworkCheck::NetbiosStatuses, 1)->Name, "NoLanaOrOtherAdapter");
  EXPECT_EQ(QORFindStatus(QORNetworkCheck::RegistryStatuses, QORNetworkCheck::Ethernet), nullptr);
  EXPECT_EQ(QORFindStatus(QORNetworkCheck::NetbiosStatuses, QORNetworkCheck::WrongAddressLength), nullptr);
}

}  // namespace
