/*
 * Gives each test a store in a unique temporary folder and silences the log echo meanwhile.
 */
#include "tests/support/StoreFolderTest.h"

#include <stdlib.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/services/KeyValueStore.h"

void StoreFolderTest::SetUp() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "crownkeep-store-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the path is only valid to copy afterwards.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    m_dir = tmpl;
    KeyValueStore::SetDirectory(m_dir.string());
    Log::SetEcho(false);
    Log::Clear();
}

void StoreFolderTest::TearDown() {
    KeyValueStore::Close();
    std::filesystem::remove_all(m_dir);
    Log::SetEcho(true);
}
