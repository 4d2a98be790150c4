-- use local a
local x = 1
-- use local b
