/*
 * Each test gets a program home seeded the way a first start seeds one, inside its own temporary
 * folder.
 */
#include "TempProgramHome.h"

#include "data/HomeSeeder.h"

TempProgramHome::TempProgramHome() : m_home(m_dir.path())
{
    seedProgramHome(m_home);
}
