for i = 1, 300 do Trigger.OnRest(function() end).trigger:repeating(i % 3 == 0) end
for i = 1, 300 do OnRest(function() end, i % 7) end
