local once = Trigger.OnRest(function() end).trigger
OnScore(function() once:resume() end)
