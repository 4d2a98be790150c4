local n = 0
for x in string.rep('a', 200000):gmatch('.-b') do n = n + 1 end
Print('gmatch done', n)
