local mt = {__gc = function(o) done = o.n end}
setmetatable({n = 1}, mt)
mt.__gc = function() while true do end end
collectgarbage()
