/*
 * Builds a fresh fixture before each test function runs and destroys it after the function.
 */
#include "support/fixturetest.h"

#include <QtTest>

namespace qv::test {

void FreshFixtureTest::init()
{
    TestDb &db = buildFixture();
    QVERIFY2(db.ok(), qPrintable(db.error()));
}

void FreshFixtureTest::cleanup() { destroyFixture(); }

} // namespace qv::test
