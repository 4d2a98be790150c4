
-- use local a
-- use global b
print('main')
