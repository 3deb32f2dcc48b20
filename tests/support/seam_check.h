// The test main's check that no test leaves a seam replaced.
#pragma once

// Takes the seams' values as their program values and adds the check after
// each test; call it after InitGoogleTest, before the first test.
void checkSeamsAfterEachTest();
