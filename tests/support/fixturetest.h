#pragma once
// A test object whose every test function, and every row of a data-driven
// one, runs on a fixture of its own over a fresh database: the fixture is
// built before the function and its database checked (a database that could
// not be made fails the function before it runs), and it is destroyed after
// the function. A test function takes it with fixture().
#include "support/scriptedprompt.h"
#include "support/testdb.h"

#include <QObject>
#include <memory>
#include <type_traits>

namespace qv::test {

class FreshFixtureTest : public QObject {
    Q_OBJECT
protected:
    // Builds the fixture; its database.
    virtual TestDb &buildFixture() = 0;
    virtual void destroyFixture() = 0;

private Q_SLOTS:
    void init();
    void cleanup();
};

// The database of a fixture: a TestDb itself, or the fixture's member `db`.
// A fixture that keeps it elsewhere gives its own databaseOf beside it.
template <typename Fixture>
TestDb &databaseOf(Fixture &f)
{
    if constexpr (std::is_same_v<Fixture, TestDb>)
        return f;
    else
        return f.db;
}

// A fresh database alone; a failed statement's message is recorded, never
// shown.
struct QuietDb {
    TestDb db;
    ScriptedPrompt prompt;
};

template <typename Fixture>
class FixtureTest : public FreshFixtureTest {
protected:
    Fixture &fixture() { return *m_fixture; }

private:
    TestDb &buildFixture() override
    {
        m_fixture = std::make_unique<Fixture>();
        return databaseOf(*m_fixture);
    }
    void destroyFixture() override { m_fixture.reset(); }

    std::unique_ptr<Fixture> m_fixture;
};

} // namespace qv::test
