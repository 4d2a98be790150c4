UIAction.Add('\255', 'playerSleeping', 1)
UIAction.Add('ok', 'unsuccessfulSwap')
