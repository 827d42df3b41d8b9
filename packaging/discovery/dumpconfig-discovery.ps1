# The fleet manager's discovery script: runs the installed dumpconfig and returns its one line
# of JSON, every setting by name, as the compliance rules read it. To carry the files that the
# rules name (file.NAME.version), set $Requirements to the rules file, as each machine reaches it.
$Requirements = ''

$program = Join-Path $env:ProgramFiles 'QORDumpConfig\bin\dumpconfig.exe'
if (-not (Test-Path -LiteralPath $program)) { $program = Join-Path $PSScriptRoot 'dumpconfig.exe' }
$arguments = @('--flat')
if ($Requirements) { $arguments += @('--requirements', $Requirements) }
# Exit 1 is a rule the machine fails, for the fleet manager to judge; 2 is a fault of the call.
$line = & $program @arguments 2>$null
if ($LASTEXITCODE -ge 2 -or -not $line) { throw "dumpconfig $arguments failed with exit code $LASTEXITCODE" }
return $line
