Do(function() print(string.gsub(string.rep('(', 50000), '%b()', '')) end)
