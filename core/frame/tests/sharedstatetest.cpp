/*
 * Sets the controls' font once, before any test function builds a window.
 */
#include "sharedstatetest.h"

#include "startup.h"

void SharedStateTest::initTestCase()
{
    Startup::setUpApplication();
}
