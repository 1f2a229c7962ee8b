/*
 * Hands application setup for the derived window tests to Startup.
 */
#include "windowtest.h"

#include "startup.h"

// Qt Test calls this by name, before any init().
void ApplicationTest::initTestCase()
{
    Startup::setUpApplication();
}
